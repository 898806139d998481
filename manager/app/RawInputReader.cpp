/*
 * Watches the device reader's descriptor with a socket notifier and, on each activation, drains
 * the waiting reports and hands them to the handler one by one. Register can be called again: the
 * notifier is made once, as soon as there is a descriptor, and each call also delivers what is
 * already waiting.
 */
#include "RawInputReader.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include "InputReportReader.h"

namespace orvane {

RawInputReader::RawInputReader(Delivery deliver, QString hidrawClassFolder, QString deviceFolder)
    : m_deliver(std::move(deliver)),
      m_reader(std::make_unique<InputReportReader>(QFile::encodeName(hidrawClassFolder).toStdString(),
                                                   QFile::encodeName(deviceFolder).toStdString())) {}

// The notifier is a child, deleted with the reader, disabled before the descriptor closes.
RawInputReader::~RawInputReader() {
    if (m_notifier) m_notifier->setEnabled(false);
}

bool RawInputReader::Register() {
    const bool registered = m_reader->Register();
    if (!m_notifier && m_reader->Fd() >= 0) {
        m_notifier = new QSocketNotifier(m_reader->Fd(), QSocketNotifier::Read, this);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { Deliver(); });
    }
    // The handler can run inside this call and may delete the reader, so the result was put in a
    // local first.
    Deliver();
    return registered;
}

void RawInputReader::Deliver() {
    const QPointer<RawInputReader> alive(this);  // a handler may close this reader
    // A copy, because deleting the reader from the handler would destroy m_deliver while it is
    // still running.
    const Delivery deliver = m_deliver;
    for (const InputReport& report : m_reader->Drain()) {
        deliver(
            QByteArray(reinterpret_cast<const char*>(report.bytes.data()), qsizetype(report.bytes.size())),
            QFile::decodeName(report.deviceName.c_str()));
        if (!alive) return;
    }
}

}  // namespace orvane
