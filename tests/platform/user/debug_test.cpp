/*
 * Prints the main window's update rectangle, the number of zero pixels in every second row of a
 * band, and its painted text runs, without checking anything.
 */
#include <cstdio>
#include "fixture.h"
TEST_F(SampleTest, Debug) {
  auto& s = plat::user::state();
  auto* w = plat::user::find_window(rec().main);
  printf("update %d %d %d %d\n", w->update.left, w->update.top, w->update.right, w->update.bottom);
  for (int y = 40; y < 140; y += 2) {
    int dark = 0;
    for (int x = 4; x < 100; ++x) dark += w->surface->at(x, y) == 0;
    printf("y=%d dark=%d\n", y, dark);
  }
  for (auto& r : w->painted_text) printf("run %d %d %s\n", r.x, r.y, r.text.c_str());
  (void)s;
}
