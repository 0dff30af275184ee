#include "u_game.h"

int main() {
  return gg::GameMain();
}
