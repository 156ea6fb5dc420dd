#pragma once

#include <QLabel>
#include <QUrl>

// A blue, bold, underlined label that opens its address when clicked (http, https and
// mailto only), with the hand pointer over it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    void setLink(const QString& text, const QUrl& url);
    QUrl link() const { return url_; }

signals:
    // After a click, whether the address was opened.
    void opened(bool ok);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl url_;
};
