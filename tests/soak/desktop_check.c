// SPDX-License-Identifier: GPL-3.0-or-later
/* What the soak run asks the X server about the desktop, as a second client would see it.
 *
 *   desktop_check keyboard        "free" when we can grab the keyboard, "held" when another client has it
 *   desktop_check saver SECONDS   "on" once the screen saver comes on within SECONDS, else "off"
 *   desktop_check close WINDOW    asks the window to close, as a window manager does (WM_DELETE_WINDOW)
 *
 * Exit code 0 for "free", "on" and a sent request; 1 otherwise; 2 on a usage or connection error.
 */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void pause_ms(long ms)
{
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static int keyboard(Display* d)
{
    /* Another client's active grab answers AlreadyGrabbed; a few tries ride over a key press. */
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess) {
            XUngrabKeyboard(d, CurrentTime);
            XSync(d, False);
            puts("free");
            return 0;
        }
        pause_ms(200);
    }
    puts("held");
    return 1;
}

static int saver(Display* d, int seconds)
{
    int event, error;
    if (!XScreenSaverQueryExtension(d, &event, &error)) {
        fputs("no screen saver extension\n", stderr);
        return 2;
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    int result = 1;
    for (long waited = 0; waited <= seconds * 1000L; waited += 100) {
        XScreenSaverQueryInfo(d, DefaultRootWindow(d), info);
        if (info->state == ScreenSaverOn) {
            result = 0;
            break;
        }
        pause_ms(100);
    }
    XFree(info);
    puts(result == 0 ? "on" : "off");
    return result;
}

static int close_window(Display* d, Window window)
{
    XEvent message;
    memset(&message, 0, sizeof message);
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &message);
    XSync(d, False);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs("usage: desktop_check keyboard | saver SECONDS | close WINDOW\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fputs("cannot open the display\n", stderr);
        return 2;
    }
    int result = 2;
    if (strcmp(argv[1], "keyboard") == 0) {
        result = keyboard(d);
    } else if (strcmp(argv[1], "saver") == 0 && argc == 3) {
        result = saver(d, atoi(argv[2]));
    } else if (strcmp(argv[1], "close") == 0 && argc == 3) {
        result = close_window(d, (Window)strtoul(argv[2], NULL, 0));
    } else {
        fputs("unknown request\n", stderr);
    }
    XCloseDisplay(d);
    return result;
}
