#pragma once

#include <QByteArray>
#include <QList>

namespace sim {

// Cuts the byte stream of a line into 8-byte command frames. A frame has no start byte,
// so a partial frame left alone longer than the gap is dropped: the next byte begins anew.
// A chunk of exactly five bytes with nothing pending is one five-byte frame of the
// analogue-output module: the program writes every frame in one write, and the front ends
// hand over whole writes (in-process) or whole reads (pseudo-terminal, TCP).
class FrameAssembler {
public:
    static constexpr qint64 GapMs = 50;

    QList<QByteArray> feed(const QByteArray& bytes, qint64 nowMs);

private:
    QByteArray pending_;
    qint64 lastByteMs_ = 0;
};

} // namespace sim
