#pragma once
// The program's own pictures beside the skin, drawn in the skin's style with the same shape
// language: the login window's illustration, the wait message's animation (a GIF), the users'
// portraits and the custom form page's picture.

#include <string>

// Writes login.png, wait.gif, the users' portraits 1.jpg to 3.jpg and the custom form's
// picture myform.png into Folder (made when missing).
void WriteProgramPictures(const std::string& Folder);
