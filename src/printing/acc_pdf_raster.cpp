#include "printing/acc_pdf_raster.h"

#include "core/acc_transport_exception.h"

#include <QPainter>

AccPdfRaster::AccPdfRaster(QByteArray bytes) : m_bytes(std::move(bytes)), m_buffer(&m_bytes)
{
    m_buffer.open(QIODevice::ReadOnly);
    // A buffer is read at once: the document is ready or failed on return.
    m_document.load(&m_buffer);
    if (m_document.status() != QPdfDocument::Status::Ready || m_document.pageCount() < 1) {
        m_document.close();
        throw AccFileException(QStringLiteral("The document is not a PDF file that can be read"));
    }
}

AccPdfRaster::~AccPdfRaster()
{
    m_document.close();
}

int AccPdfRaster::pageCount() const
{
    return m_document.pageCount();
}

QSizeF AccPdfRaster::pageSize(int page) const
{
    return m_document.pagePointSize(page);
}

QString AccPdfRaster::text(int page) const
{
    return m_document.getAllText(page).text();
}

QImage AccPdfRaster::render(int page, QSize size) const
{
    if (size.isEmpty())
        return QImage();
    // The document's own pictures are transparent where nothing is drawn.
    const QImage drawn = m_document.render(page, size);
    if (drawn.isNull())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, drawn);
    return image;
}
