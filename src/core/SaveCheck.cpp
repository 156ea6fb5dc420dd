/*
 * Turns the outcome of a save into a single box, an error listing what went wrong or the caller's
 * success text, and remembers the verdict for whoever asks later.
 */
#include "core/SaveCheck.h"

#include "core/AppState.h"
#include "core/Prompter.h"

namespace savecheck {

// Made at the first call and handed out by reference, so ShowSaveResult can assign through it.
std::optional<Verdict>& LastVerdict() {
    static std::optional<Verdict> last;
    return last;
}

QString NameOfCaption(const QString& caption) {
    QString name = caption.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    // Trimmed a second time because a space may stand before the colon: " Range : " ends as
    // "Range".
    return name.trimmed();
}

QString ProblemText(bool ranToEnd, const QStringList& notKept) {
    QStringList lines;
    if (!ranToEnd)
        lines << modMain::DictText(QStringLiteral("TxtMsg_049"));
    QStringList names = notKept;
    names.removeDuplicates();
    if (!names.isEmpty())
        lines << modMain::DictText(QStringLiteral("Txt_SettingsNotKept")) << names;
    return lines.join(u'\n');
}

void ShowSaveResult(Save save, const QString& title, bool ranToEnd, const QStringList& notKept,
                    const char* successKey) {
    // Stored before the box opens, so the verdict is already there while the box waits for its
    // answer.
    LastVerdict() = Verdict{save, ranToEnd, notKept};
    const QString problem = ProblemText(ranToEnd, notKept);
    if (!problem.isEmpty())
        prompter().error(title, problem);
    else if (successKey)
        prompter().information(title, modMain::DictText(QString::fromLatin1(successKey)));
}

} // namespace savecheck
