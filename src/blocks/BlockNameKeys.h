#pragma once

#include <QString>

// Dictionary keys of the translated block names. Index = block number for 0..63; 64..67 name
// the CHF3 variants of the stand-alone IR sensor (blocks 13, 38, 50, 62) and 68 the VOC sensor.
namespace blocknames {

// Short names exist for 0..38 and 64..68; other indexes give an empty key.
QString shortNameKey(int index);
// Long names exist for 0..68.
QString longNameKey(int index);

} // namespace blocknames
