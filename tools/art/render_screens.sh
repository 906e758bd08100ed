#!/bin/sh
# Renders every screen, in Chinese and English, into docs/screens/ (the pictures the README
# shows). The tests that check the layouts draw them; TW_SCREENS_OUT tells them where to keep a
# copy. One test filter a line: a new screen's test adds its own.
set -e
cd "$(dirname "$0")/../.."
make build JOBS="${JOBS:-4}" >/dev/null
out="$PWD/docs/screens"
TW_STYLE_SHEET_OUT="$out" ./build/test_game_UI --gtest_filter='Style.Sheet*' >/dev/null
filters=$(tr '\n' ':' <<'LIST'
StartupScreens.TheScreens*
HomeScreenTest.Pages*
LevelScreen*Screenshots
StoreTest.*Screenshots
ResultScreens.*Screenshots
GoldScreenTest.Screenshots
PauseTest.*Screenshots
GuideTest.GuidePagesScreenshots
LIST
)
TW_SCREENS_OUT="$out" ./build/test_game_UI --gtest_filter="$filters" >/dev/null
ls "$out"/*.png | wc -l | xargs echo "pictures in docs/screens:"
