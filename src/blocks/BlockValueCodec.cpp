/*
 * Formats a live-value answer; a non-zero error byte wins and the value bytes are then ignored, so
 * error 7 gives "E-07" and error 123 gives "E-123".
 */
#include "blocks/BlockValueCodec.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/Encodings.h"

namespace blockvalue {

QString Text(const std::array<std::uint8_t, 8>& answer, int decimalCode) {
    if (const int error = answer[4]; error != 0)
        return QStringLiteral("E-%1").arg(error, 2, 10, QLatin1Char('0'));
    return modMain::FormatByDecimalPoint(channelblock::decodeOffset16(answer[2], answer[3]), decimalCode,
                                         QStringLiteral("."));
}

} // namespace blockvalue
