#!/bin/sh
# Renders every screen, in Chinese and English, into docs/screens/ (the pictures the README
# shows): the style sheet, the start-up screens, the home and rank pages, the level screen,
# the tutorials.
# The tests that check the layouts draw them; TW_SCREENS_OUT tells them where to keep a copy.
set -e
cd "$(dirname "$0")/../.."
make build JOBS="${JOBS:-4}" >/dev/null
out="$PWD/docs/screens"
TW_STYLE_SHEET_OUT="$out" ./build/test_game_UI --gtest_filter='Style.Sheet*' >/dev/null
TW_SCREENS_OUT="$out" ./build/test_game_UI \
  --gtest_filter='StartupScreens.TheScreens*:HomeScreenTest.Pages*:LevelScreen*Screenshots' >/dev/null
# the tutorials' pages
TW_SCREENS_OUT="$out" ./build/test_game_UI --gtest_filter='GuideTest.GuidePagesScreenshots' >/dev/null
ls "$out"/*.png | wc -l | xargs echo "pictures in docs/screens:"
