/*
 * Sends each reported text either to the innermost living capture or, from the threshold upwards,
 * to standard error. Captures form a stack through g_capture and outer_, so they must be destroyed
 * in reverse order of creation.
 */
#include "platform/engine/Diagnostics.h"

#include <cstdio>

namespace ironlap {
namespace {
DiagnosticCapture* g_capture = nullptr;
Severity g_threshold = Severity::Log;
}  // namespace

std::string_view severityName(Severity severity) {
    switch (severity) {
        case Severity::Log:
            return "log";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
    }
    return "log";
}

void report(Severity severity, std::string_view text) {
    if (g_capture) {
        // A capture comes before the threshold, so it also receives severities that would not be
        // printed.
        g_capture->entries_.push_back({severity, std::string(text)});
        return;
    }
    if (severity < g_threshold) return;
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(severityName(severity).size()),
                 severityName(severity).data(), static_cast<int>(text.size()), text.data());
}

void setDiagnosticThreshold(Severity lowest) {
    g_threshold = lowest;
}

DiagnosticCapture::DiagnosticCapture() : outer_(g_capture) {
    g_capture = this;
}
DiagnosticCapture::~DiagnosticCapture() {
    g_capture = outer_;
}

// The default empty fragment is found in every text, so it counts all entries of that severity.
int DiagnosticCapture::count(Severity severity, std::string_view fragment) const {
    int n = 0;
    for (const Diagnostic& d : entries_)
        if (d.severity == severity && d.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace ironlap
