/*
 * Reads a shown window as its user would: it walks the widget tree, measures each kind of
 * control's text with that control's own font and style, and compares the rectangles of sibling
 * widgets. CheckWindow makes one pass with a fresh Checker, whose findings all go through add,
 * where allowed ones are dropped. CheckEveryPage repeats that pass after each page turn and merges
 * the results by their described text. The window has to be shown first, because hidden controls
 * are skipped, and the shared dictionary has to be loaded for a key of unusual shape to be
 * recognised.
 */
#include "common/WindowTextChecks.h"

#include "core/AppState.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <functional>

namespace windowtexts {
namespace {

// The shape of the language files' keys: a prefix of theirs, a name, an underscore and more.
const QRegularExpression& keyShape() {
    // The word boundaries let a key be found inside a longer sentence, while the underscore is
    // required: "TxtMsg_152" matches, "TxtMsg" alone does not. Being static, the pattern is built
    // once for all texts.
    static const QRegularExpression shape(
        QStringLiteral("\\b(?:Txt|txt|frm|Frm|dia|mnu)[A-Za-z0-9]*_[A-Za-z0-9_]+\\b"));
    return shape;
}

// The control's name, after that of the nearest container whose name is the window's only one
// where the window holds several controls of the control's name (the parts of a spin box), and
// its class.
QString nameOf(const QWidget& w) {
    QString name = w.objectName().isEmpty() ? QStringLiteral("(unnamed)") : w.objectName();
    const QWidget* window = w.window();
    const auto unique = [window](const QWidget& c) {
        // findChildren searches the whole tree below the window, so a count of one means that no
        // other control there shares the name.
        return !c.objectName().isEmpty() && window->findChildren<QWidget*>(c.objectName()).size() == 1;
    };
    if (window != &w && !unique(w))
        for (const QWidget* up = w.parentWidget(); up && up != window; up = up->parentWidget())
            if (unique(*up)) {
                // The nearest unique ancestor is enough to locate the control, giving for instance
                // "spnYear/qt_spinbox_lineedit (QLineEdit)". If no ancestor qualifies, the bare
                // name stays.
                name = up->objectName() + u'/' + name;
                break;
            }
    return name + QStringLiteral(" (") + QString::fromLatin1(w.metaObject()->className()) + u')';
}

// A caption as shown: "&&" is an ampersand, a single "&" marks the mnemonic and is not drawn.
QString withoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the ampersand and copying whatever follows covers both cases: "&File" gives
        // "File" and "A && B" gives "A & B". The bound keeps an ampersand that ends the text, as
        // nothing follows it.
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// The advance of a whole text would run its lines together, so each line is measured alone and the
// widest counts. An empty text gives 0.
int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// One pass over one window. It keeps references to the window and the options, so both must
// outlive it, and run hands its fault list away, so each pass needs a new object.
class Checker {
public:
    Checker(const QWidget& window, const Options& options) : window_(window), options_(options) {}

    std::vector<Fault> run() {
        text(window_, window_.windowTitle(), QStringLiteral("window title"));
        windowSize();
        for (const QWidget* w : window_.findChildren<QWidget*>()) {
            // A control on a page that is not turned up is not visible, which is why
            // CheckEveryPage exists. Child dialogs turn up in findChildren too, but they are
            // windows of their own and are left out.
            if (!w->isVisible() || w->isWindow())
                continue;
            control(*w);
        }
        overlaps(window_);
        // A returned member would be copied without the move.
        return std::move(faults_);
    }

private:
    bool allowed(FaultKind kind, const QString& widget, const QString& other) const {
        // An allowance must agree in kind and in both names, where an empty name agrees with
        // anything. With no allowances the result is false and every fault is kept.
        return std::any_of(options_.allowed.begin(), options_.allowed.end(), [&](const Allowance& a) {
            return a.kind == kind && (a.widget.isEmpty() || a.widget == widget) &&
                   (a.other.isEmpty() || a.other == other);
        });
    }

    // An allowance of an overlap names the pair either way round.
    void add(FaultKind kind, const QWidget& w, const QString& what, const QString& other = {}) {
        // Allowances are compared with the plain objectName, not with the longer form from nameOf
        // that goes into the fault. An unnamed control can thus be excused only by an allowance
        // that leaves that name empty.
        const QString name = w.objectName();
        if (allowed(kind, name, other) || (kind == FaultKind::Overlap && allowed(kind, other, name)))
            return;
        faults_.push_back({kind, window_.objectName(), nameOf(w), what});
    }

    // A text the user reads: no key in place of the text, no garbled character.
    void text(const QWidget& w, const QString& shown, const QString& where) {
        if (shown.isEmpty())
            return;
        // The two checks are independent, so one text can produce both faults. The place is quoted
        // with the text, since a control such as a header has many texts under one name.
        const QString quoted = where + QStringLiteral(" \"") + shown + u'"';
        if (ShowsRawKey(shown))
            add(FaultKind::RawKey, w, QStringLiteral("dictionary key shown raw: ") + quoted);
        if (ShowsGarbledText(shown))
            add(FaultKind::Garbled, w, QStringLiteral("garbled character: ") + quoted);
    }

    // A one-line text needs that width; the control gives it `room`.
    void fits(const QWidget& w, const QString& shown, int needed, int room, const QString& where) {
        if (shown.trimmed().isEmpty())
            return;
        // A text exactly as wide as its room fits: 80 px in 80 passes, 81 does not. One that fits
        // but ends in an ellipsis (U+2026) is taken as already shortened, so shortening a text to
        // make it fit is still reported.
        if (needed > room)
            add(FaultKind::TooWide, w,
                QStringLiteral("%1 \"%2\" needs %3 px, has %4 px").arg(where, shown).arg(needed).arg(room));
        else if (shown.endsWith(QChar(0x2026)))
            add(FaultKind::TooWide, w, QStringLiteral("%1 \"%2\" is elided").arg(where, shown));
    }

    // Hands the control to the check for its class; the first match wins. QHeaderView is itself a
    // QAbstractItemView, so it must be tested before the general view, or its headings would be
    // read as cells.
    void control(const QWidget& w) {
        if (const auto* label = qobject_cast<const QLabel*>(&w))
            return this->label(*label);
        if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
            return this->button(*button);
        if (const auto* box = qobject_cast<const QGroupBox*>(&w))
            return groupBox(*box);
        if (const auto* tabs = qobject_cast<const QTabBar*>(&w))
            return tabBar(*tabs);
        if (const auto* header = qobject_cast<const QHeaderView*>(&w))
            return this->header(*header);
        if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
            // All items are read, not just the current one, since the user sees them on opening
            // the list. Their width is not measured.
            for (int i = 0; i < combo->count(); ++i)
                text(w, combo->itemText(i), QStringLiteral("list item"));
            return;
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
            return lineEdit(*edit);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&w))
            cells(*view);
    }

    void label(const QLabel& label) {
        if (label.text().isEmpty())
            return;
        // With AutoText, QLabel itself decides by mightBeRichText whether the text is markup, so
        // the same test is used here.
        const bool rich = label.textFormat() == Qt::RichText ||
                          (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
        QString shown = label.text();
        int needed = 0;
        const QFontMetrics metrics(label.font());
        if (rich) {
            // Markup has to be laid out to know its width, as tags take no room and bold text is
            // wider. The document's default margin is set to 0 because it would be added to the
            // ideal width. The plain text replaces the markup so that the key and character checks
            // see only what is drawn.
            QTextDocument document;
            document.setDefaultFont(label.font());
            document.setDocumentMargin(0);
            document.setHtml(label.text());
            shown = document.toPlainText();
            needed = int(std::ceil(document.idealWidth()));
        } else {
            // QLabel treats "&" as a mnemonic only when it has a buddy; without one the ampersand
            // is drawn and has to be measured.
            if (label.buddy())
                shown = withoutMnemonic(shown);
            needed = widestLine(metrics, shown);
        }
        text(label, shown, QStringLiteral("label"));
        // A wrapping label breaks its text over several lines, so the width of one line says
        // nothing. Its wording has been checked by now.
        if (label.wordWrap())
            return;
        // A negative indent means QLabel's automatic one: half the width of an "x" if the label
        // has a frame, otherwise none. The margin applies on both sides but the indent on one, so
        // 100 px with margin 2 and indent 5 leaves 91.
        int indent = label.indent();
        if (indent < 0)
            indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
        const int room = label.contentsRect().width() - 2 * label.margin() - indent;
        fits(label, shown, needed, room, QStringLiteral("label"));
    }

    // A box's value is one line too: a value wider than the box scrolls its first digits away.
    void lineEdit(const QLineEdit& edit) {
        // displayText is what the echo mode draws, so a password box is measured by its mask
        // characters and its value stays out of the fault text.
        const QString shown = edit.displayText();
        text(edit, shown, QStringLiteral("box"));
        // A path is as long as its folders make it; its box scrolls.
        if (shown.contains(u'/'))
            return;
        const QMargins margins = edit.textMargins();
        // The frame is drawn by the style inside the contents rectangle and takes its width on
        // both sides. With a 2 px frame and no text margins, a box of 100 px leaves 100 - 4 - 4 =
        // 92 for the text.
        const int frame =
            edit.hasFrame() ? 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
        // QLineEdit keeps two pixels clear on either side of its text.
        const int room = edit.contentsRect().width() - margins.left() - margins.right() - frame - 4;
        fits(edit, shown, QFontMetrics(edit.font()).horizontalAdvance(shown), room, QStringLiteral("box"));
    }

    // Measures the caption plus any icon against the area the style leaves for contents, which
    // differs by button class. A button without text has nothing to measure.
    void button(const QAbstractButton& button) {
        const QString shown = withoutMnemonic(button.text());
        text(button, shown, QStringLiteral("button"));
        if (shown.isEmpty())
            return;
        const QFontMetrics metrics(button.font());
        int needed = widestLine(metrics, shown);
        if (!button.icon().isNull())
            needed += button.iconSize().width() + 4;
        // The style computes the contents area from this option, not from the button, so whatever
        // affects the borders has to be filled in by hand.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
            // Some styles keep extra space around a button that can become the default, which
            // leaves less for the caption.
            if (push->autoDefault() || push->isDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        } else if (qobject_cast<const QCheckBox*>(&button)) {
            // The contents area of a check box or radio button excludes its indicator, so only the
            // space beside the mark counts as room.
            contents = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<const QRadioButton*>(&button)) {
            contents = QStyle::SE_RadioButtonContents;
        } else if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
            // A tool button that shows only its icon never draws its caption, so the width does
            // not matter. Its wording was still checked above.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            fits(button, shown, needed, button.contentsRect().width() - 4, QStringLiteral("button"));
            return;
        }
        const QRect room = button.style()->subElementRect(contents, &option, &button);
        fits(button, shown, needed, room.width(), QStringLiteral("button"));
    }

    void groupBox(const QGroupBox& box) {
        const QString shown = withoutMnemonic(box.title());
        text(box, shown, QStringLiteral("group title"));
        if (shown.isEmpty())
            return;
        // The style places the title by the width it needs; past the frame's edge it is cut.
        const int needed = titleRect(box).right() + 1;
        // The value compared is where the title ends, not its width, so the offset from the left
        // edge counts too. QRect::right() is the last pixel inside: a title at x = 9 that is 60 px
        // wide has right 68 and needs 69.
        fits(box, shown, needed, box.width(), QStringLiteral("group title"));
    }

    // The title's rectangle in the box's own coordinates, used both to measure the title and by
    // backdrop to keep controls off it. An untitled box gives a null rectangle, which intersects
    // nothing.
    static QRect titleRect(const QGroupBox& box) {
        if (box.title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(&box);
        option.text = box.title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = Qt::Alignment(box.alignment());
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The check mark stands before the title and shifts it, so the style has to know about it
        // to place the label.
        if (box.isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box.isFlat())
            option.features |= QStyleOptionFrame::Flat;
        return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    }

    void tabBar(const QTabBar& tabs) {
        const QFontMetrics metrics(tabs.font());
        const int padding = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
        // On west and east tab bars the caption runs along the tab's height, so the height is its
        // room.
        const bool vertical = tabs.shape() == QTabBar::RoundedWest || tabs.shape() == QTabBar::RoundedEast ||
                              tabs.shape() == QTabBar::TriangularWest ||
                              tabs.shape() == QTabBar::TriangularEast;
        for (int i = 0; i < tabs.count(); ++i) {
            if (!tabs.isTabVisible(i))
                continue;
            const QString shown = withoutMnemonic(tabs.tabText(i));
            text(tabs, shown, QStringLiteral("tab"));
            const QRect rect = tabs.tabRect(i);
            // A bar too narrow for its tabs scrolls them, leaving some partly or wholly outside
            // its rectangle. Such a tab is reported once and not measured further.
            if (!tabs.rect().contains(rect)) {
                add(FaultKind::TooWide, tabs,
                    QStringLiteral("tab \"%1\" lies outside the tab bar (scroll arrows)").arg(shown));
                continue;
            }
            // The style's horizontal space is the padding it adds around the caption, so it
            // belongs to the width needed.
            int needed = metrics.horizontalAdvance(shown) + padding;
            if (!tabs.tabIcon(i).isNull())
                needed += tabs.iconSize().width() + 4;
            fits(tabs, shown, needed, vertical ? rect.height() : rect.width(), QStringLiteral("tab"));
        }
    }

    void header(const QHeaderView& header) {
        const QAbstractItemModel* model = header.model();
        if (!model)
            return;
        const QFontMetrics metrics(header.font());
        const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        const int count = header.count();
        for (int section = 0; section < count; ++section) {
            if (header.isSectionHidden(section))
                continue;
            const QString shown = model->headerData(section, header.orientation()).toString();
            text(header, shown, QStringLiteral("heading"));
            // Sections of a horizontal header have their own widths, while those of a vertical one
            // all share the header's width.
            int room = header.orientation() == Qt::Horizontal ? header.sectionSize(section) : header.width();
            // The sort arrow takes its space only from the section it marks.
            if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
                room -= header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
            fits(header, shown, widestLine(metrics, shown) + margin, room, QStringLiteral("heading"));
        }
    }

    // The cells a grid shows: their texts are read as much as the headings.
    void cells(const QAbstractItemView& view) {
        const QAbstractItemModel* model = view.model();
        if (!model)
            return;
        // The limits bound the time spent on large models. Rows and columns are counted below the
        // view's root index, and a cell scrolled out of sight is read as well, but only for its
        // wording, not its width.
        const int rows = std::min(model->rowCount(view.rootIndex()), 200);
        const int columns = std::min(model->columnCount(view.rootIndex()), 50);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                text(view, model->index(r, c, view.rootIndex()).data().toString(), QStringLiteral("cell"));
    }

    void windowSize() {
        // A window with a layout counts at no less than its minimum size hint, taken per
        // dimension: 1300 x 700 with a hint of 1400 x 600 is judged as 1400 x 700 and is too wide
        // for a 1366 px screen.
        QSize size = window_.size();
        if (window_.layout())
            size = size.expandedTo(window_.minimumSizeHint());
        if (size.width() > options_.screen.width() || size.height() > options_.screen.height())
            add(FaultKind::TooLarge, window_,
                QStringLiteral("window is %1 x %2 px, larger than %3 x %4")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(options_.screen.width())
                    .arg(options_.screen.height()));
    }

    // Qt's own composite controls place their parts as they must; the program's containers do not.
    static bool placesItsOwnParts(const QWidget& w) {
        // A match stops overlaps from descending into this control; the control's own rectangle is
        // still compared with its siblings.
        return qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
               qobject_cast<const QTabBar*>(&w) || qobject_cast<const QTabWidget*>(&w) ||
               qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QCalendarWidget*>(&w) ||
               qobject_cast<const QToolBar*>(&w) || qobject_cast<const QMenuBar*>(&w) ||
               qobject_cast<const QStatusBar*>(&w);
    }

    // Qt gives its internal widgets names that begin with "qt_"; the program does not place them,
    // so they are left out of the comparison.
    static bool isHelper(const QWidget& w) { return w.objectName().startsWith(QLatin1String("qt_")); }

    // A group box or frame laid under controls of its parent's grid, painted before them, serves
    // as their backdrop: a control wholly inside it and clear of its title is placed there on
    // purpose.
    static bool backdrop(const QWidget& under, const QWidget& over) {
        // QLabel derives from QFrame, so the frame shape must be tested: a label without a frame
        // is plain text, and a control over it hides something.
        const auto* frame = qobject_cast<const QFrame*>(&under);
        const auto* box = qobject_cast<const QGroupBox*>(&under);
        if (!box && !(frame && frame->frameShape() != QFrame::NoFrame))
            return false;
        if (!under.geometry().contains(over.geometry()))
            return false;
        // Both geometries are in the parent's coordinates but titleRect is in the box's, hence the
        // shift by the box's position: a title at (9, 0) in a box at (10, 20) lies at (19, 20). A
        // frame has no title to keep clear.
        return !box || !titleRect(*box).translated(box->pos()).intersects(over.geometry());
    }

    // Compares each pair of visible siblings below the parent, after descending into each child.
    // Only siblings are compared because their geometries share one coordinate system.
    void overlaps(const QWidget& parent) {
        if (placesItsOwnParts(parent))
            return;
        std::vector<const QWidget*> shown;
        for (const QObject* child : parent.children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (!w || w->isWindow() || !w->isVisible())
                continue;
            overlaps(*w);
            // A widget of no size covers nothing. Helpers are dropped only here, after the
            // descent, so what they contain is still examined.
            if (!isHelper(*w) && !w->geometry().isEmpty())
                shown.push_back(w);
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // Widgets that merely touch have an empty intersection: one at x = 0 of width 50
                // and one at x = 50 pass, while one at x = 48 is reported with 2 px in common.
                const QRect common = shown[i]->geometry().intersected(shown[j]->geometry());
                // Children are painted in their order: shown[i] lies under shown[j].
                if (common.isEmpty() || backdrop(*shown[i], *shown[j]))
                    continue;
                const QString what = QStringLiteral("overlaps %1 by %2 x %3 px")
                                         .arg(nameOf(*shown[j]))
                                         .arg(common.width())
                                         .arg(common.height());
                // The lower widget carries the fault, and the upper one's objectName goes along so
                // that an allowance can name the pair.
                add(FaultKind::Overlap, *shown[i], what, shown[j]->objectName());
            }
    }

    const QWidget& window_;
    const Options& options_;
    std::vector<Fault> faults_;
};

} // namespace

// CheckEveryPage also uses this text as a fault's identity, so what is included here decides which
// faults count as the same.
QString Describe(const Fault& fault) {
    return fault.window + QStringLiteral(": ") + fault.widget + QStringLiteral(": ") + fault.what;
}

bool ShowsRawKey(const QString& text) {
    // The shape finds a key anywhere in the text. The dictionary lookup needs the whole text,
    // without surrounding blanks, to be a key, and so catches keys of any other shape.
    return keyShape().match(text).hasMatch() || appState().TextDictionary.contains(text.trimmed());
}

bool ShowsGarbledText(const QString& text) {
    // In UTF-8 the characters U+0080 to U+00FF begin with byte C2 or C3, which Latin-1 shows as a
    // letter of its own: "é" is C3 A9 and would appear as "Ã©".
    return text.contains(QChar(QChar::ReplacementCharacter)) || text.contains(QChar(0x00C2)) ||
           text.contains(QChar(0x00C3));
}

std::vector<Fault> CheckWindow(const QWidget& window, const Options& options) {
    return Checker(window, options).run();
}

} // namespace windowtexts

namespace windowtexts {

// Starts from the pages as they stand, then turns one container at a time and adds only faults not
// yet listed. Turning pages also runs whatever the window has connected to a page change.
std::vector<Fault> CheckEveryPage(QWidget& window, const Options& options) {
    std::vector<Fault> all = CheckWindow(window, options);
    QStringList listed;
    for (const Fault& f : all)
        listed << Describe(f);
    const auto turnTo = [&](const std::function<void()>& turn) {
        turn();
        // The new page is laid out and shown through events; measured before they are handled, its
        // controls could still have old sizes.
        QApplication::processEvents();
        for (Fault& f : CheckWindow(window, options))
            if (!listed.contains(Describe(f))) {
                // Noted inside the loop, so a fault repeated within one pass is also added once.
                // The description has to be taken before the move, which may empty the fault's
                // strings.
                listed << Describe(f);
                all.push_back(std::move(f));
            }
    };
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            if (i != shown && tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                turnTo([tabs, i] { tabs->setCurrentIndex(i); });
        // Restored before the next tab widget is turned, so each one is checked with the others on
        // the page they showed at first.
        tabs->setCurrentIndex(shown);
    }
    for (QStackedWidget* pages : window.findChildren<QStackedWidget*>()) {
        // A QTabWidget keeps its pages in a stack of its own. They have been turned above, and
        // switching the stack directly would leave the tab bar on another tab.
        if (qobject_cast<QTabWidget*>(pages->parentWidget()))
            continue;
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i)
            if (i != shown)
                turnTo([pages, i] { pages->setCurrentIndex(i); });
        pages->setCurrentIndex(shown);
    }
    // Lets the restored pages settle, so the caller gets the window back as it was shown.
    QApplication::processEvents();
    return all;
}

} // namespace windowtexts
