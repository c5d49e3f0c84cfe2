#pragma once
// Diagnostics: the game's fixed texts at three levels. Nothing in the game throws; a missing
// piece is reported here and the step that needed it is skipped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ironlap {

/// How serious a diagnostic is.
enum class Severity { Log, Warning, Error };

/// One reported diagnostic.
struct Diagnostic {
    Severity severity;
    std::string text;
};

/// Report a diagnostic. Goes to standard error unless a DiagnosticCapture is active.
void report(Severity severity, std::string_view text);
inline void logInfo(std::string_view text) {
    report(Severity::Log, text);
}
inline void logWarning(std::string_view text) {
    report(Severity::Warning, text);
}
inline void logError(std::string_view text) {
    report(Severity::Error, text);
}

/// Name of a severity as printed ("log", "warning", "error").
std::string_view severityName(Severity severity);

/// While alive, collects every diagnostic instead of printing it (tests assert on them).
/// Captures nest: the innermost one receives the diagnostics.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    const std::vector<Diagnostic>& entries() const { return entries_; }
    /// Number of diagnostics of this severity whose text contains `fragment`.
    int count(Severity severity, std::string_view fragment = {}) const;
    bool has(Severity severity, std::string_view fragment) const { return count(severity, fragment) > 0; }
    void clear() { entries_.clear(); }

private:
    friend void report(Severity, std::string_view);
    std::vector<Diagnostic> entries_;
    DiagnosticCapture* outer_;
};

/// Lowest severity printed to standard error when nothing captures (default: Log).
void setDiagnosticThreshold(Severity lowest);

}  // namespace ironlap
