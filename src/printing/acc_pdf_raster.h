#pragma once

#include "printing/acc_pdf_reader.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

// The pages of a PDF file as pictures: the file's bytes opened for
// rendering, through the library that reads PDF files (loaded with the first
// document, printing/acc_pdf_reader.h).
//
//   const AccPdfRaster raster(bytes);
//   const QImage first = raster.render(0, QSize(595, 842));
class AccPdfRaster
{
public:
    // Throws AccFileException when the bytes are not a PDF document with at
    // least one page that can be read, or when the library that reads PDF
    // files cannot be loaded.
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
    std::unique_ptr<const AccPdfReader> m_reader;
};

// The entry point of the library that reads PDF files, loaded from `folder`
// (an absolute path; the library is never looked for anywhere else). Throws
// AccFileException, with the loader's own account of what failed, when the
// library cannot be loaded or lacks its entry point.
AccPdfReaderOpen accLoadPdfReader(const QString &folder);
