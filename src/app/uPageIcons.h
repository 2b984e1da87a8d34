#pragma once
// Small pictures of the demonstration pages: the download list's state and action icons
// and its file-type icons, the employee table's sort arrows (drawn at start as
// antialiased vector shapes) and its check images (the skin's check box).

class TImageList;

// The download list's icons, into a 24 x 24 list: 0 downloading, 1 delete, 2 finished,
// 3 open the folder, 4 pause, 5 start, 6 paused.
void AddDownloadIcons(TImageList* List);
// Five file-type icons (a sheet with a folded corner in five colours), into a 32 x 32 list.
void AddFileIcons(TImageList* List);
// The employee table's check images, into a 17 x 17 list: 0 unchecked under the pointer,
// 1 unchecked, 2 checked under the pointer, 3 checked, cut from the skin's check box strip
// so the table's boxes look like the page's check boxes.
void AddCheckImages(TImageList* List);
// The employee table's sort arrows, into a 24 x 24 list: 0 ascending, 1 descending.
void AddSortArrows(TImageList* List);
