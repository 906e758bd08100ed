#!/bin/sh
# Renders the style sheet (every UI builder on one screen, with and without a modal, at
# 1080 x 1920 and 540 x 960) into docs/screens/. Builds first.
set -e
cd "$(dirname "$0")/../.."
make build JOBS="${JOBS:-4}" >/dev/null
TW_STYLE_SHEET_OUT="$PWD/docs/screens" ./build/test_game_UI --gtest_filter='Style.Sheet*' >/dev/null
ls docs/screens/style-sheet*.png
