// Stand-ins for the three run-time libraries, built in variants that each leave
// out one entry point (see CMakeLists.txt), so start-up can be tested without them.
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "OrvaneRecords.h"

extern "C" {

#ifdef EXPORT_TAMSEL_IsDeviceExist
int TAMSEL_IsDeviceExist(uint16_t, uint16_t, uint8_t*) { return 0; }
#endif
#ifdef EXPORT_TAMSEL_SetReport
int TAMSEL_SetReport(uint16_t, uint16_t, uint8_t*) { return 0; }
#endif
#ifdef EXPORT_TAMSEL_GetReport
int TAMSEL_GetReport(uint16_t, uint16_t, uint8_t*) { return 0; }
#endif

#ifdef EXPORT_CreatePelmarClassInstance
Pelmar* CreatePelmarClassInstance(uint16_t, uint16_t) { return nullptr; }
#endif
#ifdef EXPORT_CreateXmlClassInstance
// A reader whose every text is the name of the string file it was made for, and
// only when that file exists relative to the current directory.
class FakeXml : public XmlRW {
public:
    explicit FakeXml(QString path) : m_path(std::move(path)) {}
    int GetResourceString(const char16_t*, char16_t* text, int capacity) override {
        const qsizetype n = std::min<qsizetype>(m_path.size(), capacity - 1);
        std::copy_n(reinterpret_cast<const char16_t*>(m_path.utf16()), n, text);
        text[n] = 0;
        return 1;
    }

private:
    QString m_path;
};
XmlRW* CreateXmlClassInstance(const char16_t* relativePath) {
    const QString path = QString::fromUtf16(relativePath);
    return QFileInfo::exists(path) ? new FakeXml(path) : nullptr;
}
#endif

#ifdef EXPORT_InitKeyboard
int InitKeyboard(void*) { return 1; }
#endif
#ifdef EXPORT_UninitKeyboard
int UninitKeyboard() { return 1; }
#endif
}
