// Writers of the picture files the program reads: BMP, ICO and PNG.
#pragma once

#include <QImage>

#include <string>
#include <vector>

// A 24-bit BMP: BITMAPINFOHEADER, rows bottom-up and padded to 4 bytes, as every reader opens.
std::string EncodeBmp24(const QImage& Image);
// An icon file of 32-bit images (BMP entries with alpha and an AND mask), in the given order.
std::string EncodeIco(const std::vector<QImage>& Images);

// Writes Bytes to FileName; throws std::runtime_error when that fails.
void WriteBytes(const std::string& FileName, const std::string& Bytes);
// Saves a PNG: 24-bit RGB when Alpha is false, 32-bit RGBA when it is true.
void SavePng(const QImage& Image, const std::string& FileName, bool Alpha);
