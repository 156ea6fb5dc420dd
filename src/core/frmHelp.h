#pragma once

#include <QSize>
#include <QWidget>

class QTextBrowser;

// The help viewer: one page of the program folder's "help" folder. Its size is kept in the
// settings ([Help] form_width, form_height, in twips).
class frmHelp : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultTwips = 6500;
    static const QString MissingPage;

    explicit frmHelp(QWidget* parent = nullptr);

    // Shows help/name from the program folder, or the missing-file page.
    void LoadFile(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onLinkClicked(const QUrl& url);

    QTextBrowser* browser_ = nullptr;
    // The stored size in twips and the pixel size it gave, so an unchanged window writes back
    // exactly what it read.
    QSize storedTwips_;
    QSize loadedPixels_;
};

namespace modMain {

// Loads the page into the one help window and shows it modeless.
void ShowHelp(const QString& name);

} // namespace modMain
