unit Demo;
interface
uses SysUtils;
{ a comment
  over two lines }
procedure Run; // a line comment
implementation
procedure Run;
var thence: string;
begin
  if thence = 'x' then WriteLn("then") else Halt;
  BEGIN End;
end;
end.
