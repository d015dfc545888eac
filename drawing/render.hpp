// Ink on a scene: the painting of a chart with Qt's painter, into any
// device; into a PNG (through QImage), an SVG (through Qt SVG) or a PDF
// (through QPdfWriter). Text needs a QGuiApplication;
// any platform does, the offscreen one included.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <string>
#include <string_view>

#include "scene.hpp"

namespace vapomatic::drawing {

enum class ImageFormat { Png, Svg, Pdf };

// The format a file name asks for by its suffix (".png", ".svg", ".pdf", in
// any case), if any.
std::optional<ImageFormat> FormatOfName(std::string_view name);

// The colours of the marks that tests look for in an image.
inline constexpr QRgb kStateColour = qRgb(214, 0, 120);
inline constexpr QRgb kFrameColour = qRgb(0, 0, 0);

// Paints the scene into the target rectangle of the painter's device,
// stretched to it where the target's size is not the scene's (chart.hpp
// lays the scene out for the target instead).
void Paint(QPainter& painter, const Scene& scene, const QRectF& target);
// At the scene's own size, from the device's top left corner.
void Paint(QPainter& painter, const Scene& scene);

QImage RenderImage(const Scene& scene);
QByteArray RenderPng(const Scene& scene);
QByteArray RenderSvg(const Scene& scene);
// One page of the image's size (at 96 pixels to the inch), text as text.
QByteArray RenderPdf(const Scene& scene);
QByteArray Render(const Scene& scene, ImageFormat format);

// Writes the chart to the file, in the format of its suffix. Returns an
// empty text on success, else what went wrong ("cannot write x.png: No such
// file or directory").
std::string WriteChart(const Scene& scene, const std::string& fileName);

}  // namespace vapomatic::drawing
