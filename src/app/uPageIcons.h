#pragma once
// Small pictures of the demonstration pages, drawn at start as antialiased vector shapes:
// the download list's state and action icons and its file-type icons.

class TImageList;

// The download list's icons, into a 24 x 24 list: 0 downloading, 1 delete, 2 finished,
// 3 open the folder, 4 pause, 5 start, 6 paused.
void AddDownloadIcons(TImageList* List);
// Five file-type icons (a sheet with a folded corner in five colours), into a 32 x 32 list.
void AddFileIcons(TImageList* List);
