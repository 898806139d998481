/*
 * Derives folder paths from the context's current fields on each call.
 */
#include "SkinContext.h"

QString SkinContext::ResourceFolder() const { return programFolder + QStringLiteral("/Resource"); }

QString SkinContext::DeviceFolder() const {
    // Identifiers become four lowercase hex digits: 0x1A2 gives 01a2.
    return QString::asprintf("%s/Database/VID%04x_PID%04x", dataFolder.toUtf8().constData(), vendorId,
                             productId);
}

SkinContext& SkinContext::Current() {
    static SkinContext context;
    return context;
}
