#pragma once

#include "blocks/BlockState.h"
#include "link/Detection.h"
#include "link/LinkState.h"

#include <QString>

// Detection over `port` from a fresh link and catalogue, as the program starts on an analyser;
// false when nothing answered.
inline bool ConnectTo(const QString& port) {
    resetLinkState();
    resetBlockState();
    linkState().ComPort = port;
    modMain::NawiazKontakt();
    return !linkState().NoAnswer;
}
