#include "spinbox/SpinLayout.h"

namespace SpinLayout {
namespace {

std::optional<TwipRect> IfSized(TwipRect r) {
    if (r.width < 0 || r.height < 0)
        return std::nullopt;
    return r;
}

} // namespace

Placement LayOut(const Input& in) {
    Placement out;
    out.frame = IfSized({0, 0, in.controlInner.width, in.controlInner.height});
    const int frameWidth = out.frame ? out.frame->width : in.frame.width;
    const int frameHeight = out.frame ? out.frame->height : in.frame.height;
    const int innerWidth = frameWidth - 2 * in.frameBorder;
    const int innerHeight = frameHeight - 2 * in.frameBorder;
    // The edit and the arrows reach a little beyond the frame's inner area, so that their own
    // edges hide under the frame and the two overlap by a hair.
    const int textWidth = innerWidth - in.arrowWidth + 40;
    if (in.side == ArrowSide::Right) {
        out.text = IfSized({-10, -10, textWidth, innerHeight + 25});
        const int placedTextWidth = out.text ? out.text->width : in.textWidth;
        out.arrows = IfSized({placedTextWidth - 35, -10, ArrowWidth, innerHeight + 30});
    } else {
        out.text = IfSized({in.arrowWidth - 30, -10, textWidth, innerHeight + 25});
        out.arrows = IfSized({-5, -10, ArrowWidth, innerHeight + 30});
    }
    TwipSize size = in.control;
    if (size.height < MinimumHeight)
        size.height = MinimumHeight;
    if (size.width < MinimumWidth)
        size.width = MinimumWidth;
    if (size != in.control)
        out.enlargeTo = size;
    return out;
}

} // namespace SpinLayout
