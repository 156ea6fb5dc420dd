#pragma once

#include <QList>
#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>

// One picture the program ships: its file name in the image folder, its size and its drawing.
// A new set of pictures is a function returning a list of these, added to main.cpp.
struct DrawnPicture {
    QString file;
    QSize size;
    std::function<void(QPainter&)> paint;
};

// The relay outputs' state pictures: R<output>_<kind>_<on|off>.jpg and NoRelays.jpg.
QList<DrawnPicture> RelayPictures();
// The analogue-input module's sixteen input pictures: AnaIn_01.png .. AnaIn_16.png.
QList<DrawnPicture> InputPictures();
