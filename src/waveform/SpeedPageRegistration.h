#pragma once
// The speed page's two panes (page 4): the control strip and the graph.
void RegisterSpeedPageViews();
