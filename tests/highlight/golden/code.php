<html><body>
echo outside a block; /* not a comment */ // nor this
<?php
  echo "He said \"hi\" and left\\";
  ECHO 'single \' quoted';
  $x = $a + $b * 2; // comment ends here
  if ($x && !$y || $z) { print($x); }
  /* a block
     comment */ return TRUE;
  $s = "a string
  over two lines";
  include_once("x.php"); $echo_count = 1;
?>
<p>echo again outside</p>
<? echo __FILE__; ?>
</body></html>
