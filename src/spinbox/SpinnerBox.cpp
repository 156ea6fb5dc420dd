#include "spinbox/SpinnerBox.h"

#include "core/Twips.h"
#include "spinbox/HostKeys.h"
#include "spinbox/SpinLayout.h"
#include "spinbox/TimeSpinRules.h"
#include "spinbox/UpDownArrows.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString StartTime = QStringLiteral("00:00:00");
// A frameless line edit keeps 2 pixels each side of its text and 1 for the cursor.
constexpr int EditMargins = 2 * 2 + 1;

// The persisted defaults, so that a new box and one loaded from an empty bag look the same.
QFont StartFont() {
    QFont font(QStringLiteral("arial"));
    font.setPointSizeF(8.0);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(false);
    return font;
}

QRect ToPixels(const SpinLayout::TwipRect& r) {
    return {TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height)};
}

SpinLayout::TwipSize ToTwips(QSize size) {
    return {PixelsToTwips(size.width()), PixelsToTwips(size.height())};
}

} // namespace

SpinnerBox::SpinnerBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
    setMouseTracking(true);

    m_picture = new QFrame(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Mouse events on the parts are theirs; only the box's own surface raises the mouse events.
    m_picture->setAttribute(Qt::WA_NoMousePropagation);
    m_pictureInner = new QWidget(m_picture);

    m_text = new QLineEdit(m_pictureInner);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setFrame(false); // the frame part draws the one frame around edit and arrows
    m_text->setInputMask(QStringLiteral("00:00:00;_"));
    m_text->setFont(StartFont());
    m_text->setText(StartTime);
    m_text->installEventFilter(this);

    m_upDown = new UpDownArrows(m_pictureInner);
    m_upDown->setObjectName(QStringLiteral("UpDown1"));
    m_upDown->resize(TwipsToPixels(SpinLayout::FirstArrowWidth), m_upDown->height());
    m_upDown->raise(); // where edit and arrows overlap, the arrows stay whole

    setFocusProxy(m_text);
    connect(m_text, &QLineEdit::textChanged, this, &SpinnerBox::Change);
    connect(m_upDown, &UpDownArrows::UpClick, this, &SpinnerBox::StepUp);
    connect(m_upDown, &UpDownArrows::DownClick, this, &SpinnerBox::StepDown);

    ApplyColours();
    LayOutParts();
}

SpinnerBox::~SpinnerBox() {
    // A box that goes away with its window neither commits nor raises Lost on the way.
    m_text->removeEventFilter(this);
}

void SpinnerBox::setBorderStyle(Border_Style style) {
    m_borderStyle = style;
    if (style == Border_Style::FixedSingle) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    // The area within the border changed, as a size change would.
    LayOutParts();
}

void SpinnerBox::setForeColor(OleColor color) {
    m_foreColor = color;
    ApplyColours();
}

void SpinnerBox::setBackColor(OleColor color) {
    m_backColor = color;
    ApplyColours();
}

QFont SpinnerBox::Font() const {
    return m_text->font();
}

void SpinnerBox::setFontObject(const QFont& font) {
    m_text->setFont(font);
}

QString SpinnerBox::FontName() const {
    return m_text->font().family();
}

void SpinnerBox::setFontName(const QString& name) {
    QFont font = m_text->font();
    font.setFamily(name);
    m_text->setFont(font);
}

float SpinnerBox::FontSize() const {
    return static_cast<float>(m_text->font().pointSizeF());
}

void SpinnerBox::setFontSize(float points) {
    if (!std::isfinite(points) || points <= 0.0f || points > MaxFontSize)
        return;
    QFont font = m_text->font();
    font.setPointSizeF(points);
    m_text->setFont(font);
}

bool SpinnerBox::FontBold() const {
    return m_text->font().bold();
}
bool SpinnerBox::FontItalic() const {
    return m_text->font().italic();
}
bool SpinnerBox::FontStrikethru() const {
    return m_text->font().strikeOut();
}
bool SpinnerBox::FontUnderline() const {
    return m_text->font().underline();
}

bool SpinnerBox::Enabled() const {
    return isEnabledTo(parentWidget());
}

void SpinnerBox::setEnabled(bool enabled) {
    QFrame::setEnabled(enabled);
    ApplyEnabledBackground();
}

QString SpinnerBox::ValueTime() const {
    return Text();
}

bool SpinnerBox::setValueTime(const QString& text) {
    return WriteText(text);
}

qint32 SpinnerBox::ValueSeconds() const {
    return TimeSpinRules::ParseSeconds(Text());
}

void SpinnerBox::setValueSeconds(qint32 seconds) {
    WriteText(FormatTime(seconds));
}

qint16 SpinnerBox::Second() const {
    return TimeSpinRules::GetTimePart(Text(), TimeSpinRules::TimePart::Seconds);
}
qint16 SpinnerBox::Minute() const {
    return TimeSpinRules::GetTimePart(Text(), TimeSpinRules::TimePart::Minutes);
}
qint16 SpinnerBox::Hour() const {
    return TimeSpinRules::GetTimePart(Text(), TimeSpinRules::TimePart::Hours);
}

void SpinnerBox::setSecond(qint16 value) {
    WriteText(FormatTime(TimeSpinRules::SetTimePart(Text(), TimeSpinRules::TimePart::Seconds, value)));
}

void SpinnerBox::setMinute(qint16 value) {
    WriteText(FormatTime(TimeSpinRules::SetTimePart(Text(), TimeSpinRules::TimePart::Minutes, value)));
}

void SpinnerBox::setHour(qint16 value) {
    WriteText(FormatTime(TimeSpinRules::SetTimePart(Text(), TimeSpinRules::TimePart::Hours, value)));
}

QString SpinnerBox::Value() const {
    return Text();
}

bool SpinnerBox::setValue(const QString& newValue) {
    for (const QString& text : TimeSpinRules::ValueLetTexts(newValue, m_min, m_max))
        if (!WriteText(text))
            return false;
    return true;
}

void SpinnerBox::setUpDown_Pos(UpDownPos position) {
    m_upDownPos = position;
    LayOutParts();
}

QSize SpinnerBox::sizeHint() const {
    return minimumSizeHint();
}

// A layout never squeezes the box below the width that shows a whole time: a box narrower than
// its text scrolls the edit and hides the first digit ("2:00:00" for "12:00:00").
QSize SpinnerBox::minimumSizeHint() const {
    if (m_upDownPos != UpDownPos::P_Right && m_upDownPos != UpDownPos::P_Left)
        return QSize(0, 0);
    const QFontMetrics metrics(m_text->font());
    const int frames = 2 * (frameWidth() + m_picture->frameWidth());
    // The widest time in the font, with the edit's own margins and cursor, plus what the layout
    // hides: the edit starts 10 twips left of the frame and the arrows cover its last 35 twips.
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    const int textWidth =
        6 * widest + 2 * metrics.horizontalAdvance(u':') + EditMargins + TwipsToPixels(10 + 35) + 2;
    const QSize text(
        std::max(textWidth, metrics.horizontalAdvance(StartTime) + 2 * metrics.averageCharWidth()),
        metrics.height() + 4);
    return QSize(text.width() + TwipsToPixels(SpinLayout::ArrowWidth) + frames, text.height() + frames)
        .expandedTo(QSize(TwipsToPixels(SpinLayout::MinimumWidth), TwipsToPixels(SpinLayout::MinimumHeight)));
}

QString SpinnerBox::Text() const {
    return m_text->displayText();
}

// The edit takes only texts of its mask's shape; anything else leaves it as it is.
bool SpinnerBox::WriteText(const QString& text) {
    if (!TimeSpinRules::FitsTimeMask(text))
        return false;
    m_text->setText(text);
    return true;
}

QString SpinnerBox::FormatTime(qint32 seconds) {
    m_storedSeconds = seconds; // before the time is kept within 99:59:59
    return TimeSpinRules::FormatTime(seconds);
}

void SpinnerBox::CommitTypedTime() {
    if (const std::optional<qint32> typed = TimeSpinRules::CommitTypedTime(Text()))
        m_storedSeconds = *typed;
    else
        WriteText(FormatTime(m_storedSeconds));
}

void SpinnerBox::StepUp() {
    const std::optional<qint32> stepped = TimeSpinRules::StepUp(Text(), m_max, m_increment);
    if (!stepped)
        return;
    const QPointer<SpinnerBox> alive(this);
    WriteText(FormatTime(*stepped));
    if (alive)
        emit UpClick();
    if (alive)
        emit UpScroll();
}

void SpinnerBox::StepDown() {
    const std::optional<qint32> stepped = TimeSpinRules::StepDown(Text(), m_min, m_increment);
    if (!stepped)
        return;
    const QPointer<SpinnerBox> alive(this);
    WriteText(FormatTime(*stepped));
    if (alive)
        emit DownCLick();
    if (alive)
        emit DownScroll();
}

void SpinnerBox::LayOutParts() {
    if (m_upDownPos != UpDownPos::P_Right && m_upDownPos != UpDownPos::P_Left)
        return;
    SpinLayout::Input in;
    in.side = m_upDownPos == UpDownPos::P_Left ? SpinLayout::ArrowSide::Left : SpinLayout::ArrowSide::Right;
    in.control = ToTwips(size());
    in.controlInner = ToTwips(contentsRect().size());
    in.frame = ToTwips(m_picture->size());
    in.frameBorder = PixelsToTwips(m_picture->frameWidth());
    in.textWidth = PixelsToTwips(m_text->width());
    in.arrowWidth = PixelsToTwips(m_upDown->width());
    const SpinLayout::Placement placement = SpinLayout::LayOut(in);

    if (placement.frame) {
        m_picture->setGeometry(ToPixels(*placement.frame).translated(contentsRect().topLeft()));
        m_pictureInner->setGeometry(m_picture->contentsRect());
    }
    if (placement.text)
        m_text->setGeometry(ToPixels(*placement.text));
    if (placement.arrows)
        m_upDown->setGeometry(ToPixels(*placement.arrows));
    if (placement.enlargeTo) {
        resize(TwipsToPixels(placement.enlargeTo->width), TwipsToPixels(placement.enlargeTo->height));
        // A shown box lays itself out again from the resize event; a hidden one gets none yet.
        if (!isVisible())
            LayOutParts();
    }
}

void SpinnerBox::ApplyEnabledBackground() {
    m_enabledFlag = Enabled();
    m_backColor = m_enabledFlag ? OleColors::White : OleColors::ButtonFace;
    ApplyColours();
}

void SpinnerBox::ApplyColours() {
    QPalette colours = m_text->palette();
    // The background holds in every state, so that only the enabled rule greys the box; the
    // text colour leaves the disabled state to the style.
    colours.setColor(QPalette::Base, OleColors::ToQColor(m_backColor, palette()));
    const QColor text = OleColors::ToQColor(m_foreColor, palette());
    colours.setColor(QPalette::Active, QPalette::Text, text);
    colours.setColor(QPalette::Inactive, QPalette::Text, text);
    m_text->setPalette(colours);
}

bool SpinnerBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_text)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut:
        return TextLostFocus(static_cast<QFocusEvent*>(event));
    case QEvent::KeyPress:
        return !m_replayingKey && TextKeyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return TextKeyReleased(static_cast<QKeyEvent*>(event));
    case QEvent::FontChange:
        // A larger font needs a wider box; the holder's layout asks again.
        updateGeometry();
        return false;
    default:
        return false;
    }
}

bool SpinnerBox::TextLostFocus(QFocusEvent* event) {
    // Switching to another window or opening a menu does not end the typing; the focus moving
    // on within the window does.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    const QPointer<SpinnerBox> alive(this);
    CommitTypedTime();
    if (alive)
        emit Lost();
    return !alive;
}

bool SpinnerBox::TextKeyPressed(QKeyEvent* event) {
    const QPointer<SpinnerBox> alive(this);
    int keyCode = HostKeys::HostKeyCode(event->key(), event->modifiers());
    int shift = HostKeys::HostShiftMask(event->modifiers());
    const bool hadKeyCode = keyCode != 0;
    emit KeyDown(keyCode, shift);
    if (!alive || (hadKeyCode && keyCode == 0))
        return true;

    const QString typed = event->text();
    if (typed.size() != 1)
        return false;
    const int character = typed.at(0).unicode();
    int keyAscii = character;
    emit KeyPress(keyAscii);
    if (!alive)
        return true;
    if (keyAscii == character)
        return false;
    if (keyAscii > 0 && keyAscii <= 0xFFFF)
        ReplayKey(*event, keyAscii);
    return true;
}

// Types the character a host put in place of the typed one.
void SpinnerBox::ReplayKey(const QKeyEvent& original, int character) {
    QKeyEvent replacement(QEvent::KeyPress, HostKeys::QtKeyForCharacter(character), original.modifiers(),
                          QString(QChar(static_cast<char16_t>(character))), original.isAutoRepeat(),
                          static_cast<quint16>(original.count()));
    const QPointer<SpinnerBox> alive(this);
    m_replayingKey = true;
    QCoreApplication::sendEvent(m_text, &replacement);
    if (alive)
        m_replayingKey = false;
}

bool SpinnerBox::TextKeyReleased(QKeyEvent* event) {
    const QPointer<SpinnerBox> alive(this);
    int keyCode = HostKeys::HostKeyCode(event->key(), event->modifiers());
    int shift = HostKeys::HostShiftMask(event->modifiers());
    const bool hadKeyCode = keyCode != 0;
    emit KeyUp(keyCode, shift);
    return !alive || (hadKeyCode && keyCode == 0);
}

void SpinnerBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Only the box's own flag counts: a disabled window around it leaves its colours alone.
        if (Enabled() != m_enabledFlag)
            ApplyEnabledBackground();
    } else if (event->type() == QEvent::PaletteChange) {
        ApplyColours(); // system colours follow the palette
    }
}

void SpinnerBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayOutParts();
}

void SpinnerBox::mousePressEvent(QMouseEvent* event) {
    RaiseMouse(&SpinnerBox::MouseDown, event, event->button());
}

void SpinnerBox::mouseMoveEvent(QMouseEvent* event) {
    RaiseMouse(&SpinnerBox::MouseMove, event, event->buttons());
}

void SpinnerBox::mouseReleaseEvent(QMouseEvent* event) {
    RaiseMouse(&SpinnerBox::MouseUp, event, event->button());
}

void SpinnerBox::RaiseMouse(MouseSignal signal, QMouseEvent* event, Qt::MouseButtons buttons) {
    const QRect inner = contentsRect();
    if (!inner.contains(event->position().toPoint()))
        return; // the border is not part of the surface
    int button = HostKeys::HostButtonMask(buttons);
    int shift = HostKeys::HostShiftMask(event->modifiers());
    const QPointF at = event->position() - inner.topLeft();
    float x = static_cast<float>(at.x() * TwipsPerPixel);
    float y = static_cast<float>(at.y() * TwipsPerPixel);
    emit(this->*signal)(button, shift, x, y);
}
