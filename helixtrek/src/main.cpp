#include "game.h"

int main() {
  return helixtrek::RunGame();
}
