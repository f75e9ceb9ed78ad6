/*
 * Takes one command from the channel, has OrbiterCommands execute it and sends back an
 * acknowledgement or an error, with a log line for either.
 */
#include "OrbiterServe.h"

bool OrbiterServe(commarea::Channel& channel, OrbiterCommands& commands, std::string& logLine) {
    commarea::Received r = channel.GetCommand();
    if (!r.present) return false;
    // A refused command was still taken, so it gets an error answer; its text is not executed.
    if (!r.refusal.empty()) {
        logLine = "refused: " + r.refusal;
        channel.ReportError("Orbiter: " + r.refusal);
        return true;
    }
    const std::string& command = r.message.text;
    std::string reply;
    bool ok = commands.Execute(command, reply);
    if (ok) {
        // A reply the block cannot hold is answered as an error instead.
        if (auto error = channel.Acknowledge(reply)) {
            logLine = command + " !! " + *error;
            channel.ReportError("Orbiter: " + *error);
            return true;
        }
        logLine = command + " -> " + reply;
    } else {
        logLine = command + " !! " + reply;
        channel.ReportError(reply);
    }
    return true;
}
