/*
 * Runs the start as a single sequence over one shared context: a running manager is dealt with
 * first, then the device and the modules are settled in that context, and the main window is run
 * on it last.
 */
#include "COrvane2App.h"

#include <QFileInfo>
#include <QMessageBox>

#include "CommandLineIds.h"
#include "InstanceHandOver.h"
#include "StartupContext.h"

namespace orvane {

COrvane2App::COrvane2App(StartupContext& context, StartupMessage show, MainWindowRun runMainWindow,
                         std::function<void(int)> wait)
    : m_context(context), m_show(std::move(show)), m_runMainWindow(std::move(runMainWindow)), m_wait(std::move(wait)) {}

void COrvane2App::InitInstance(const MarkerRequest& newcomer, const QString& commandLine,
                               const QString& programFolder) {
    // Comes before any binding, so a start that ends here has nothing to release.
    if (HandOverRunningManager(newcomer, m_wait) != HandOverOutcome::GoOn) return;
    // The context's present device serves as the default.
    m_context.Device = DeviceFromCommandLine(commandLine.toStdString(), m_context.Device);
    if (!BindModules(m_context, programFolder, m_show)) {
        ReleaseModules(m_context);
        return;
    }
    m_context.DebugMode = QFileInfo::exists(m_context.DataFolder + QStringLiteral("/debug.xml"));
    m_runMainWindow(m_context);
    ReleaseModules(m_context);
}

void COrvane2App::ShowStartupMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PelmarCenter"), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace orvane
