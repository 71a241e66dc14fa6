/*
 * Resolves output names before a run and writes the results after it. ResolveOutput turns a name
 * into a target, SameOutput compares two such targets, and WriteOutputs stages each output before
 * committing them together. Failures from the safe writer are reworded by CannotWrite to name the
 * output as the user typed it.
 */
#include "cli/outputs.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/i18n.h"
#include "cli/shown.h"

namespace {

using poltrax::Failure;
using poltrax::Result;

Failure CannotWrite(const OutputTarget& target, const Failure& why) {
    if (target.standard_output)
        return Failure{TrEn("cannot write to standard output"), why.reason, why.error};
    return Failure{Fill(TrEn("cannot write %1"), Shown(target.given)), why.reason, why.error};
}

}  // namespace

Result<OutputTarget> ResolveOutput(const std::string& given) {
    OutputTarget target;
    target.given = given;
    // Only the bare - is special; ./- names a file.
    if (given == "-") {
        target.standard_output = true;
        return target;
    }
    Result<poltrax::WriteTarget> file = poltrax::ExamineWriteTarget(given);
    if (!file) return CannotWrite(target, file.failure());
    target.file = std::move(*file);
    return target;
}

bool SameOutput(const OutputTarget& a, const OutputTarget& b) {
    if (a.standard_output || b.standard_output) return a.standard_output == b.standard_output;
    const bool a_new = a.file.kind == poltrax::TargetKind::Missing;
    const bool b_new = b.file.kind == poltrax::TargetKind::Missing;
    // An existing file and a missing one cannot be the same.
    if (a_new != b_new) return false;
    // Device and inode see through spelling: an existing a.png and ./a.png compare equal.
    if (a.file.device != b.file.device || a.file.inode != b.file.inode) return false;
    // A file yet to be made is known by its folder and its name.
    return !a_new || std::filesystem::path(a.file.path).filename() ==
                         std::filesystem::path(b.file.path).filename();
}

Result<> WriteOutputs(const std::vector<Output>& outputs) {
    std::vector<poltrax::StagedWrite> writes;
    // Runs parallel to writes, so the index of a failed commit finds its target.
    std::vector<const Output*> written;
    for (const Output& output : outputs) {
        if (output.target.standard_output) {
            // The descriptor bypasses stdio's buffer; text still waiting there would otherwise
            // come out after these bytes.
            std::fflush(stdout);
            writes.push_back(poltrax::StagedWrite::ToDescriptor(STDOUT_FILENO, output.bytes));
        } else {
            // The command line waits for a FIFO's reader, as every Unix tool does.
            Result<poltrax::StagedWrite> staged = poltrax::StagedWrite::Stage(
                output.target.file.path, output.bytes, {.wait_for_reader = true});
            // Returning here commits nothing, as the commit comes after the loop.
            if (!staged) return CannotWrite(output.target, staged.failure());
            writes.push_back(std::move(*staged));
        }
        written.push_back(&output);
    }
    std::size_t failed = 0;
    if (Result<> done = poltrax::CommitTogether(writes, &failed); !done)
        return CannotWrite(written[failed]->target, done.failure());
    return {};
}
