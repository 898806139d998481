/*
 * Hands Qt one factory that wraps three skin control classes in their accessibility interfaces.
 */
#include "SkinAccessibility.h"

#include <QAccessible>
#include <mutex>

#include "AccessibleSkinButton.h"
#include "AccessibleSkinList.h"
#include "AccessibleSkinPanel.h"
#include "CButtonST.h"
#include "CSkinDialog.h"
#include "CTransparentListBox.h"

namespace {

QAccessibleInterface* SkinInterface(const QString& className, QObject* object) {
    // Qt asks again with each base class name in turn, so a subclass is matched when its base's
    // name comes up.
    if (className == QLatin1String("CButtonST"))
        if (auto* button = qobject_cast<CButtonST*>(object)) return new AccessibleSkinButton(button);
    if (className == QLatin1String("CTransparentListBox"))
        if (auto* list = qobject_cast<CTransparentListBox*>(object)) return new AccessibleSkinList(list);
    if (className == QLatin1String("CSkinDialog"))
        if (auto* panel = qobject_cast<CSkinDialog*>(object)) return new AccessibleSkinPanel(panel);
    // Null lets Qt go on to other factories or base classes.
    return nullptr;
}

}  // namespace

void InstallSkinAccessibility() {
    // Repeated calls do nothing more.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(SkinInterface); });
}
