/* Starts a program and measures how long it takes until its window shows a given colour at a
 * given place, as the X server holds it; then reads the program's peak memory and ends it.
 *   x11-wait-painted <window name> <x> <y> <r,g,b> <timeout ms> <program> [arguments]
 * Prints "<milliseconds> <peak resident KiB>" and exits 0, or exits 1 after the timeout. */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The first mapped window below root (any depth) whose name is Name. */
static Window find_named(Display* display, Window root, const char* name) {
  Window parent, *children = NULL;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = NULL;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &title) && title) {
      if (strcmp(title, name) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      XFree(title);
    }
    if (!found) found = find_named(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

static long peak_kib(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  if (!status) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, status))
    if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  fclose(status);
  return kib;
}

static int ignore_errors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0; /* a window may vanish between finding and reading it */
}

int main(int argc, char** argv) {
  if (argc < 7) {
    fprintf(stderr,
            "usage: x11-wait-painted <name> <x> <y> <r,g,b> <timeout ms> <program> [args]\n");
    return 2;
  }
  const char* name = argv[1];
  int x = atoi(argv[2]), y = atoi(argv[3]);
  unsigned r, g, b;
  if (sscanf(argv[4], "%u,%u,%u", &r, &g, &b) != 3) return 2;
  double timeout = atof(argv[5]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11-wait-painted: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  Window root = DefaultRootWindow(display);

  double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execv(argv[6], argv + 6);
    _exit(127);
  }
  int result = 1;
  Window window = 0;
  while (now_ms() - start < timeout) {
    if (!window) window = find_named(display, root, name);
    if (window) {
      XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image) {
        unsigned long p = XGetPixel(image, 0, 0);
        unsigned pr = (p >> 16) & 0xff, pg = (p >> 8) & 0xff, pb = p & 0xff;
        XDestroyImage(image);
        if (pr == r && pg == g && pb == b) {
          double elapsed = now_ms() - start;
          printf("%.1f %ld\n", elapsed, peak_kib(child));
          result = 0;
          break;
        }
      }
    }
    if (waitpid(child, NULL, WNOHANG) == child) {
      child = 0;
      break;
    }
    usleep(500);
  }
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  XCloseDisplay(display);
  if (result)
    fprintf(stderr, "x11-wait-painted: %s never showed %s at %d, %d\n", name, argv[4], x, y);
  return result;
}
