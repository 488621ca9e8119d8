#pragma once
// Asset files that come after the game has started. The browser build
// fetches what its first picture does not need (the later levels, the
// sound clips) once that picture is up, and tries again while it fails;
// until they are in, a file that is not there yet is expected rather than
// a data error: the audio backend loads a clip once it arrives, a level
// change waits for it behind the page's load screen. On the desktop every
// file is there from the start and nothing here changes anything.

#include <functional>

namespace eng {

// Whether files are still on their way: in the browser, while the page
// says so (Module.tracklayerFilesComing); elsewhere what was last set.
bool FilesStillComing();
void SetFilesStillComing(bool coming);

// The files are in (the page calls tracklayer_files_arrived): nothing more
// is coming, and each listener is told.
void NoteFilesArrived();
// A listener for NoteFilesArrived, until removed by the id returned.
int AddFilesArrivedListener(std::function<void()> listener);
void RemoveFilesArrivedListener(int id);

// Something waits for the files: the page makes a try that was due later
// now. No-op outside the browser.
void AskForLateFiles();
// The page's load screen over the game, while it waits (browser only).
void ShowLoadScreen(bool shown);

}  // namespace eng
