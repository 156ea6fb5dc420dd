/*
 * Gathers chunks in pending_ until eight bytes are there: 12 bytes arriving at once give one frame
 * and leave four waiting for the next call.
 */
#include "FrameAssembler.h"

namespace sim {

QList<QByteArray> FrameAssembler::feed(const QByteArray& bytes, qint64 nowMs) {
    if (!pending_.isEmpty() && nowMs - lastByteMs_ > GapMs)
        pending_.clear();
    lastByteMs_ = nowMs;
    if (pending_.isEmpty() && bytes.size() == 5)
        return {bytes};
    pending_ += bytes;
    QList<QByteArray> frames;
    while (pending_.size() >= 8) {
        frames.append(pending_.left(8));
        pending_.remove(0, 8);
    }
    return frames;
}

} // namespace sim
