/*
 * Passes the form's cursor and close requests on to the application.
 */
#include "platform/Form.h"

#include "platform/Application.h"

void TForm::SetCursor(TCursor cursor) {
    FormCursor = cursor;
    App.Driver().SetCursorVisible(cursor != crNone);
}

void TForm::Close() {
    App.CloseForm(*this);
}
