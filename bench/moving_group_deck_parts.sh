# The parts the moving-group deck writers share (sourced, not run): the
# deck's lines before and after the pile arrangement's piles, for a group of
# 24 in pipe piles 40 ft long in one layer moving along Y, standing on
# load-settlement lines of 1e5 lb/in reaching 0.5 in (5e4 lb along the
# axis); one case, a quarter of the load a step.

# moving_group_deck_head TITLE SUBTITLE PILES DOWN SIDEWAYS
# Title to the pile arrangement's count: the case's vertical and sideways
# loads are PILES times DOWN and SIDEWAYS (lb).
moving_group_deck_head() {
  local title="$1" subtitle="$2" piles="$3" down="$4" sideways="$5"
  local flags="1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"
  echo "$title"
  echo "$subtitle"
  echo "OPTIONS"
  echo "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0"
  echo "PILE CAP"
  echo "0 0 0 0 0 0"
  echo "LOAD CASES"
  echo "1 0 0 0 0"
  echo "0 0 1 1 100 200 200"
  echo "1e-06 1e-07 0.25 0.01"
  echo "CASE 1"
  echo "1 0 0 0 0 0 0 0"
  echo "0 1 1.0 0 0 0 0 0 0 0 0"
  echo "0"
  echo "$flags"
  echo "1"
  echo "$((piles * down)) $((piles * sideways)) 0 0 0 0 0 0 0"
  echo "0"
  echo "0"
  echo "0"
  echo "0 0 0 0 0 0 0 0"
  echo "0"
  echo "LOAD COMBINATIONS"
  echo "0 0 0 0 0"
  echo "DISTRIBUTED LOAD SETS"
  echo "0"
  echo "SOIL MOVEMENT SETS"
  echo "0"
  echo "PILE ARRANGEMENT"
  echo "$piles"
}

# moving_group_deck_tail LAYER PROPS MOVEMENT DEEP
# The sections after the piles: the layer's label and code (LAYER) and its
# seven properties at top and bottom (PROPS), the profile moving MOVEMENT
# inches at the ground and DEEP at 400 ft.
moving_group_deck_tail() {
  local layer="$1" props="$2" movement="$3" deep="$4"
  cat <<SECTIONS
PROPERTY SETS
1
1 1
40 40 1
0 40 1
CROSS SECTIONS
1
1 1 1 0
'PIPE'
24 23 0 0 0 0 0 0
11600000 36.9 2549 2549 0 59100000000 0 0 29000000 0 75.4 0 0 0 0
0 0 0 0 0 0
'NONE'
SOIL LAYERS
1
$layer
0 80
2 7
$props
$props
GENERATED LOAD-SETTLEMENT CURVES
0
GENERATED TORQUE-ROTATION CURVES
0
USER LOAD-SETTLEMENT CURVES
1
1 3
-50000 -0.5
0 0
50000 0.5
USER TORQUE-ROTATION CURVES
1
1 3
-1000000000 -1
0 0
1000000000 1
MOMENT-CURVATURE SETS
0
SECTION MOMENT-CURVATURE CURVES
0
SECTION BILINEAR DATA
0
SOIL MOVEMENT PROFILE
2
0 $movement 0
400 $deep 0
SECTIONS
}
