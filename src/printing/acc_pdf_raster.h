#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QSize>
#include <QSizeF>
#include <QString>

// The pages of a PDF file as pictures: the file's bytes opened for
// rendering. The bytes and the buffer they are read through live as long as
// the document that reads them.
//
//   const AccPdfRaster raster(bytes);
//   const QImage first = raster.render(0, QSize(595, 842));
class AccPdfRaster
{
public:
    // Throws AccFileException when the bytes are not a PDF document with at
    // least one page that can be read.
    explicit AccPdfRaster(QByteArray bytes);
    ~AccPdfRaster();

    AccPdfRaster(const AccPdfRaster &) = delete;
    AccPdfRaster &operator=(const AccPdfRaster &) = delete;

    int pageCount() const;
    // The size of a page in points (1/72 inch).
    QSizeF pageSize(int page) const;
    // The page drawn on white at `size` pixels (the page stretched to it),
    // or a null image when it cannot be drawn at that size.
    QImage render(int page, QSize size) const;
    // The text of a page, in the order the document holds it.
    QString text(int page) const;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    // Rendering changes the document's state, not what it shows.
    mutable QPdfDocument m_document;
};
