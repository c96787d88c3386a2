#include "printing/acc_pdf_raster.h"

#include "core/acc_transport_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPainter>

AccPdfReaderOpen accLoadPdfReader(const QString &folder)
{
    // A relative name would be looked for on the system's library path.
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute())
        throw AccFileException(QStringLiteral("The PDF reader cannot be loaded: the program's folder is unknown"));
    // The platform's prefix and suffix are added by QLibrary.
    QLibrary library(QDir(folder).filePath(QStringLiteral("acc_pdf_reader")));
    if (!library.load())
        throw AccFileException(QStringLiteral("The PDF reader cannot be loaded: %1").arg(library.errorString()));
    const auto open = reinterpret_cast<AccPdfReaderOpen>(library.resolve("accOpenPdfReader"));
    if (!open) {
        // The loader's text of a missing symbol says no more than "Unknown error".
        const QString file = library.fileName();
        library.unload();
        throw AccFileException(QStringLiteral("The PDF reader cannot be used: %1 has no accOpenPdfReader").arg(file));
    }
    // Left loaded for the rest of the run: the readers it made live in it.
    return open;
}

namespace {

// Loaded from the program's own folder with the first document and kept for
// the rest of the run; a load that failed is tried again with the next one.
AccPdfReaderOpen pdfReaderOfTheProgram()
{
    static const AccPdfReaderOpen open = accLoadPdfReader(QCoreApplication::applicationDirPath());
    return open;
}

} // namespace

AccPdfRaster::AccPdfRaster(QByteArray bytes) : m_reader(pdfReaderOfTheProgram()(bytes))
{
    if (!m_reader)
        throw AccFileException(QStringLiteral("The document is not a PDF file that can be read"));
}

AccPdfRaster::~AccPdfRaster() = default;

int AccPdfRaster::pageCount() const
{
    return m_reader->pageCount();
}

QSizeF AccPdfRaster::pageSize(int page) const
{
    return m_reader->pageSize(page);
}

QString AccPdfRaster::text(int page) const
{
    return m_reader->text(page);
}

QImage AccPdfRaster::render(int page, QSize size) const
{
    if (size.isEmpty())
        return QImage();
    // The document's own pictures are transparent where nothing is drawn.
    const QImage drawn = m_reader->render(page, size);
    if (drawn.isNull())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, drawn);
    return image;
}
