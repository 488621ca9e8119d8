#pragma once
// The browser page's read-only view of a running game: the page (and the
// browser tests) call tracklayer_status() from JavaScript and get the same
// JSON object `tracklayer play --report` writes at exit, as it stands now.
// Outside the browser this is nothing.

namespace app {

class RunReport;

// The report to show; nullptr withdraws it.
void PublishStatus(const RunReport* report);

}  // namespace app
