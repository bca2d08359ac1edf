// The splash picture shown behind the loading: 216 x 199, without transparency.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

constexpr int SplashWidth = 216;
constexpr int SplashHeight = 199;
// The progress frame, corners included; the 2-pixel progress line runs inside it from
// (38, 48), at most 116 pixels long.
constexpr QRect SplashProgressFrame(QPoint(36, 46), QPoint(155, 51));

QImage SplashPicture(const QString& WebAddress);
