#pragma once
// Block templates "shapebf/Shape1".."shapebf/Shape23" and cover-shape templates
// "shapebf/Shape24".."shapebf/Shape65", each a ShapeEntity with its body, cell artwork,
// one collider per cell and every overlay the block can show.

void RegisterShapeTemplates();
