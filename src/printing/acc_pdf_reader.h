#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QByteArray;

// One PDF document opened for reading: what AccPdfRaster asks of the library
// that reads PDF files. That library (printing/pdf_reader/) alone links Qt's
// PDF module, whose loading would otherwise slow every start of the program:
// it is loaded from the program's folder when the first document is opened.
class AccPdfReader
{
public:
    virtual ~AccPdfReader() = default;

    virtual int pageCount() const = 0;
    // The size of a page in points (1/72 inch).
    virtual QSizeF pageSize(int page) const = 0;
    // The page drawn at `size` pixels, transparent where nothing is drawn, or
    // a null image when it cannot be drawn.
    virtual QImage render(int page, QSize size) const = 0;
    // The text of a page, in the order the document holds it.
    virtual QString text(int page) const = 0;
};

// The library's one entry point (accOpenPdfReader): a new reader of `bytes`,
// owned by the caller, or null when the bytes are not a PDF document with at
// least one page that can be read.
extern "C" {
using AccPdfReaderOpen = AccPdfReader *(*)(const QByteArray &bytes);
}
