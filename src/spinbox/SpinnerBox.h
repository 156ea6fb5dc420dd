#pragma once

#include "spinbox/OleColor.h"
#include "spinbox/spinbox_export.h"

#include <QFont>
#include <QFrame>
#include <QString>

class PropertyBag;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class UpDownArrows;

// A box that edits a duration of up to 99 hours as "hh:mm:ss": a framed masked edit
// (Text1, mask "##:##:##", "_" where nothing is typed yet) and an up-down arrow pair (UpDown1).
// A typed time counts when the edit loses the focus: a valid one becomes the last good time,
// an invalid one is replaced by it. The arrows step the time within Min and Max.
//
// Events are signals. Key and mouse arguments are references that a handler may change
// (KeyCode or KeyAscii set to 0 cancels the key, another KeyAscii types that character
// instead); connect them directly, in the thread of the box.
class TIMESPIN42_EXPORT SpinnerBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(Border_Style BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFontObject)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QString ValueTime READ ValueTime WRITE setValueTime)
    Q_PROPERTY(qint32 ValueSeconds READ ValueSeconds WRITE setValueSeconds)
    Q_PROPERTY(qint16 Second READ Second WRITE setSecond)
    Q_PROPERTY(qint16 Minute READ Minute WRITE setMinute)
    Q_PROPERTY(qint16 Hour READ Hour WRITE setHour)
    Q_PROPERTY(QString Value READ Value WRITE setValue)
    Q_PROPERTY(float Max READ Max WRITE setMax)
    Q_PROPERTY(float Min READ Min WRITE setMin)
    Q_PROPERTY(float Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(qint16 Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(AligState Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(UpDownPos UpDown_Pos READ UpDown_Pos WRITE setUpDown_Pos)
    Q_PROPERTY(bool FontBold READ FontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru)
    Q_PROPERTY(bool FontUnderline READ FontUnderline)

public:
    enum class AligState : qint16 { A_Left = 0, A_Right = 1, A_Center = 2 };
    Q_ENUM(AligState)
    enum class Border_Style : qint16 { None = 0, FixedSingle = 1 };
    Q_ENUM(Border_Style)
    // Other values are kept too; the parts then stay where they are.
    enum class UpDownPos : qint16 { P_Right = 0, P_Left = 1 };
    Q_ENUM(UpDownPos)

    explicit SpinnerBox(QWidget* parent = nullptr);
    ~SpinnerBox() override;

    Border_Style BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(Border_Style style);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    // Replaced by the enabled rule whenever the box is enabled or disabled.
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    QFont Font() const;
    void setFontObject(const QFont& font);
    QString FontName() const;
    void setFontName(const QString& name);
    float FontSize() const;
    // Sizes that are not a positive number of points up to MaxFontSize are ignored.
    void setFontSize(float points);
    bool FontBold() const;
    bool FontItalic() const;
    bool FontStrikethru() const;
    bool FontUnderline() const;

    // The box's own enabled flag. A disabled box shows the button face behind its text, an
    // enabled one white.
    bool Enabled() const;

    // The text as it stands, "_" included.
    QString ValueTime() const;
    // Puts text into the box unchanged; a text that is not of the shape "##:##:##" is refused
    // (false) and the box keeps its text. Does not change the last good time.
    bool setValueTime(const QString& text);
    // The seconds of the text; untyped parts count 0 and no range is tested.
    qint32 ValueSeconds() const;
    // Shows the time (within 00:00:00..99:59:59) and makes it the last good time.
    void setValueSeconds(qint32 seconds);
    qint16 Second() const;
    qint16 Minute() const;
    qint16 Hour() const;
    // Replace one part; the total carries over (75 minutes give 01:15:00) and becomes the last
    // good time. When another part is not typed, the time becomes 00:00:00.
    void setSecond(qint16 value);
    void setMinute(qint16 value);
    void setHour(qint16 value);

    QString Value() const;
    // Writes a plain value (limited by Min and Max); false when the edit refuses the text, as
    // it does every text that is not of the shape "##:##:##".
    bool setValue(const QString& newValue);

    // Seconds; 0 means no limit on that side. The increment applies only on a limited side.
    float Max() const { return m_max; }
    void setMax(float max) { m_max = max; }
    float Min() const { return m_min; }
    void setMin(float min) { m_min = min; }
    float Increment() const { return m_increment; }
    void setIncrement(float increment) { m_increment = increment; }
    // Kept and persisted only.
    qint16 Decimals() const { return m_decimals; }
    void setDecimals(qint16 decimals) { m_decimals = decimals; }
    // The text is always left-aligned; setting the alignment has no effect.
    AligState Alignment() const { return AligState::A_Left; }
    void setAlignment(AligState) {}
    UpDownPos UpDown_Pos() const { return m_upDownPos; }
    void setUpDown_Pos(UpDownPos position);

    // The last good time: set by setValueSeconds, the part setters, the arrows and an accepted
    // typed time. A rejected typed time is replaced by it.
    qint32 StoredSeconds() const { return m_storedSeconds; }

    // The persisted properties. Loading leaves the last good time alone, and a stored text that
    // does not fit the mask (or none at all) loads as 00:00:00.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr float MaxFontSize = 4096.0f;

public slots:
    // Enables or disables the box and always gives the edit the background of that state,
    // replacing BackColor, also when the flag stays as it was. It hides QWidget::setEnabled so
    // that hosts get it by name ("Enabled") as well as by call; a change made through the base
    // class still sets the background of the new state.
    void setEnabled(bool enabled);

signals:
    // Declared for hosts that connect every event by name; the box never raises them.
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    // On the box's own surface, where no part covers it; X and Y in twips.
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    // Every change of the text: typing, a restored time, a step or a property.
    void Change();
    void UpClick();
    void DownCLick();
    void UpScroll();
    void DownScroll();
    // After leaving the edit, once the typed time was accepted or replaced.
    void Lost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using MouseSignal = void (SpinnerBox::*)(int&, int&, float&, float&);

    QString Text() const;
    bool WriteText(const QString& text);
    QString FormatTime(qint32 seconds);
    void CommitTypedTime();
    void StepUp();
    void StepDown();
    void LayOutParts();
    void ApplyColours();
    void ApplyEnabledBackground();
    bool TextLostFocus(QFocusEvent* event);
    bool TextKeyPressed(QKeyEvent* event);
    bool TextKeyReleased(QKeyEvent* event);
    void ReplayKey(const QKeyEvent& original, int character);
    void RaiseMouse(MouseSignal signal, QMouseEvent* event, Qt::MouseButtons buttons);

    QFrame* m_picture = nullptr;
    QWidget* m_pictureInner = nullptr; // the frame's inner area: what lies outside is not shown
    QLineEdit* m_text = nullptr;
    UpDownArrows* m_upDown = nullptr;

    qint32 m_storedSeconds = 0;
    bool m_enabledFlag = true;
    float m_max = 0.0f;
    float m_min = 0.0f;
    float m_increment = 1.0f;
    qint16 m_decimals = 0;
    UpDownPos m_upDownPos = UpDownPos::P_Right;
    Border_Style m_borderStyle = Border_Style::None;
    OleColor m_backColor = OleColors::White;
    OleColor m_foreColor = OleColors::Black;
    bool m_replayingKey = false;
};
