// Writes the program's own pictures into a folder (the repository's resources/image), where
// they are kept and shipped beside the program: orvix-pictures FOLDER.
#include "DrawnPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Text drawing needs Qt's font system, so the application object must exist before any picture
    // is painted.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: orvix-pictures FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        err << "no folder " << folder.path() << '\n';
        return 2;
    }
    const QList<DrawnPicture> pictures = RelayPictures() + InputPictures();
    for (const DrawnPicture& picture : pictures) {
        QImage image(picture.size, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, and the pictures don't paint their whole
        // background.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.paint(painter);
        }
        // With a null format Qt goes by the file suffix, .png or .jpg. A failure stops the run but
        // leaves earlier pictures in place.
        if (!image.save(folder.filePath(picture.file), nullptr, 95)) {
            err << "cannot write " << folder.filePath(picture.file) << '\n';
            return 1;
        }
    }
    QTextStream(stdout) << pictures.size() << " pictures written to " << folder.path() << '\n';
    return 0;
}
