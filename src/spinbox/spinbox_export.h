#pragma once

#include <QtGlobal>

// Symbols of the time spin box library that hosts may use; everything else stays hidden.
#if defined(TIMESPIN42_LIBRARY)
#define TIMESPIN42_EXPORT Q_DECL_EXPORT
#else
#define TIMESPIN42_EXPORT Q_DECL_IMPORT
#endif
