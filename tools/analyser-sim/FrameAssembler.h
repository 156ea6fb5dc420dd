#pragma once

#include <QByteArray>
#include <QList>

namespace sim {

// Cuts the byte stream of a line into 8-byte command frames. A frame has no start byte,
// so a partial frame left alone longer than the gap is dropped: the next byte begins anew.
class FrameAssembler {
public:
    static constexpr qint64 GapMs = 50;

    QList<QByteArray> feed(const QByteArray& bytes, qint64 nowMs);

private:
    QByteArray pending_;
    qint64 lastByteMs_ = 0;
};

} // namespace sim
