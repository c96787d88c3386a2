// The library that reads PDF files (acc_pdf_reader), loaded by the program on
// first use: see printing/acc_pdf_reader.h.
#include "printing/acc_pdf_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QPdfDocument>
#include <QPdfSelection>

#include <memory>

namespace {

// A PDF file's bytes opened with Qt's PDF module. The bytes and the buffer
// they are read through live as long as the document that reads them.
class AccPdfDocumentReader final : public AccPdfReader
{
public:
    explicit AccPdfDocumentReader(const QByteArray &bytes) : m_bytes(bytes), m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
        // A buffer is read at once: the document is ready or failed on return.
        m_document.load(&m_buffer);
    }

    ~AccPdfDocumentReader() override { m_document.close(); }

    AccPdfDocumentReader(const AccPdfDocumentReader &) = delete;
    AccPdfDocumentReader &operator=(const AccPdfDocumentReader &) = delete;

    bool readable() const
    {
        return m_document.status() == QPdfDocument::Status::Ready && m_document.pageCount() >= 1;
    }

    int pageCount() const override { return m_document.pageCount(); }
    QSizeF pageSize(int page) const override { return m_document.pagePointSize(page); }
    QImage render(int page, QSize size) const override { return m_document.render(page, size); }
    QString text(int page) const override { return m_document.getAllText(page).text(); }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    // Rendering changes the document's state, not what it shows.
    mutable QPdfDocument m_document;
};

} // namespace

extern "C" Q_DECL_EXPORT AccPdfReader *accOpenPdfReader(const QByteArray &bytes)
{
    auto reader = std::make_unique<AccPdfDocumentReader>(bytes);
    return reader->readable() ? reader.release() : nullptr;
}
