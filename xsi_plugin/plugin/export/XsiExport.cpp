/*
 * Runs one scene export from options to finished file. The option sequence decides whether to go
 * on, then the writer's stream is opened, filled by the scene export and committed. A cancelled
 * dialog returns 1 like a written file.
 */
#include "XsiExport.h"

#include <string>

#include "StringFormat.h"
#include "XsiExportScene.h"
#include "XsiOptionSequence.h"
#include "XsiWriter.h"

namespace {

constexpr char kCaption[] = "XSI Export";
constexpr char kProgressTitle[] = "Saving .xsi...";

// ProgressStart is given this as its function, but the work is done in DoExport between start and
// end.
uint32_t NoWork(void*) {
    return 0;
}

}  // namespace

CXsiExport::CXsiExport(CalderaShell& shell) : m_shell(shell) {}

CXsiExport::~CXsiExport() = default;

int CXsiExport::DoExport(const char* name, ExpInterface*, Interface* ip, BOOL suppressPrompts, uint32_t options) {
    m_optionsWord = options;
    m_suppressPrompts = suppressPrompts;
    m_ip = ip;
    if (!name || !ip) return 0;
    switch (RunXsiOptionSequence(m_shell, ip, suppressPrompts, m_options)) {
    case XsiOptionStep::Cancelled: return 1;
    case XsiOptionStep::Failed: return 0;
    case XsiOptionStep::Run: break;
    }

    // Written as it is made, into a temporary file renamed over the target at the end.
    CXsiWriter writer;
    std::string error;
    // Holds error by reference, so it reports the text of whichever writer call has just failed.
    auto failed = [&] {
        const std::string text = base::Format("Cannot write %s: %s", name, error.c_str());
        m_shell.ShowMessageBox(ip->GetMAXHWnd(), text.c_str(), kCaption, kCalderaMbOk | kCalderaMbIconError);
        return 0;
    };
    if (!writer.OpenStream(name, &error)) return failed();
    ip->ProgressStart(kProgressTitle, TRUE, NoWork, nullptr);
    CXsiSceneExport scene(writer, ip, m_options);
    scene.WriteScene(ip->GetRootNode(), m_shell.UserName(), m_shell.LocalTime());
    // Ended before the commit is checked, so the progress bar is gone when a message box appears.
    ip->ProgressEnd();
    if (!writer.CommitStream(&error)) return failed();
    // The file is already in place here, so this is a warning and the result stays 1. Suppressed
    // prompts silence it, though not the write errors above.
    if (!scene.NonFiniteNodes().empty() && !suppressPrompts) {
        std::string nodes;
        for (const std::string& n : scene.NonFiniteNodes()) nodes += (nodes.empty() ? "" : ", ") + n;
        const std::string text =
            base::Format("Some values of these nodes were not finite numbers and were written as the largest value: %s",
                         nodes.c_str());
        m_shell.ShowMessageBox(ip->GetMAXHWnd(), text.c_str(), kCaption, kCalderaMbOk | kCalderaMbIconWarning);
    }
    return 1;
}
